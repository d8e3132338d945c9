/*
 * Turns SIGTERM and SIGINT into a number in g_signal and offers an input stream that ends once it
 * is set. InstallStopSignals must run before the others can notice a stop.
 */
#include "app/stop_signal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <streambuf>
#include <unistd.h>

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signal) {
  g_signal = signal;
}

// read(2) without the standard library's retry on EINTR, which would wait on through a stop request.
class StoppableFileBuf : public std::streambuf {
 public:
  explicit StoppableFileBuf(int fd) : _fd(fd) {}
  ~StoppableFileBuf() override { close(_fd); }
  StoppableFileBuf(const StoppableFileBuf&) = delete;
  StoppableFileBuf& operator=(const StoppableFileBuf&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      // Checked before each read: after EINTR the loop comes back here and ends the stream for a
      // stop signal, but reads again for another one.
      if (g_signal != 0) return traits_type::eof();
      const ssize_t n = read(_fd, _buffer, sizeof _buffer);
      if (n > 0) {
        setg(_buffer, _buffer, _buffer + n);
        return traits_type::to_int_type(*gptr());
      }
      if (n == 0 || errno != EINTR) return traits_type::eof();
    }
  }

 private:
  int _fd;
  char _buffer[65536];
};

class StoppableInput : public std::istream {
 public:
  // The base is constructed before _buf, so it starts without a buffer; rdbuf then attaches it and
  // clears the error state.
  explicit StoppableInput(int fd) : std::istream(nullptr), _buf(fd) { rdbuf(&_buf); }

 private:
  StoppableFileBuf _buf;
};

}  // namespace

std::unique_ptr<std::istream> OpenStoppableInput(const std::string& path, std::string& error) {
  int fd = -1;
  do {
    // Opening a FIFO can block until a writer comes; a stop signal ends that wait with EINTR.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR && g_signal == 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<StoppableInput>(fd);
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
  return g_signal;
}

}  // namespace app
