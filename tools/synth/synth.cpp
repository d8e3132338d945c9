// synth: makes the game's short sound clips from JSON recipes, as 16-bit mono PCM WAV files.
//
//   synth RECIPE.json OUT.wav     one recipe
//   synth BOOK.json OUT_DIR       a book {"sounds": {"Click": recipe, ...}}: OUT_DIR/Click.wav, ...
//
// A recipe: {"rate": 22050, "gain": 1.0, "length": seconds (default: where the last part ends),
//            "parts": [part, ...]}. A part is a tone or a noise burst with an ADSR envelope:
//   {"tone": "sine" | "square" | "triangle" | "saw", "freq": Hz, "to": Hz (glide, optional),
//    "start": s, "duration": s, "gain": 0-1, "attack": s, "decay": s, "sustain": 0-1, "release": s}
//   {"noise": "white", "seed": n, "lowpass": Hz (optional), ...the same timing and envelope keys}
// Parts are summed, scaled by the recipe's gain and clipped to full scale (reported). Every recipe is checked
// before anything is written; a fault is reported with its JSON path and nothing is written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/wav_file.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Part {
  Wave wave = Wave::Sine;
  double freq = 440, to = 0;  // to <= 0: no glide
  double start = 0, duration = 0.1, gain = 1;
  double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
  double lowpass = 0;  // noise only; 0: none
  uint32_t seed = 1;
};

struct Recipe {
  int rate = 22050;
  double gain = 1;
  double length = 0;  // 0: until the last part ends
  std::vector<Part> parts;
};

// Collects faults as "file: /json/path: message".
class Checker {
 public:
  explicit Checker(std::string file) : _file(std::move(file)) {}
  void Error(const std::string& path, const std::string& message) {
    _errors.push_back(_file + ": " + (path.empty() ? "/" : path) + ": " + message);
  }
  bool Ok() const { return _errors.empty(); }
  const std::vector<std::string>& Errors() const { return _errors; }

  // Reads `key` of `obj` into `out` when present: a number in [lo, hi].
  void Number(const Json& obj, const std::string& path, const char* key, double& out, double lo, double hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
      Error(path + "/" + key, "expected a number from " + Fmt(lo) + " to " + Fmt(hi));
      return;
    }
    out = it->get<double>();
  }
  void Unknown(const Json& obj, const std::string& path, std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) Error(path + "/" + it.key(), "unknown key");
    }
  }

 private:
  static std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  std::string _file;
  std::vector<std::string> _errors;
};

Part ReadPart(const Json& j, const std::string& path, Checker& c) {
  Part p;
  if (!j.is_object()) {
    c.Error(path, "expected a part object");
    return p;
  }
  const bool isTone = j.contains("tone");
  const bool isNoise = j.contains("noise");
  if (isTone == isNoise) {
    c.Error(path, "expected exactly one of \"tone\" or \"noise\"");
    return p;
  }
  if (isTone) {
    static const std::map<std::string, Wave> kWaves = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}};
    const Json& t = j["tone"];
    auto it = t.is_string() ? kWaves.find(t.get<std::string>()) : kWaves.end();
    if (it == kWaves.end())
      c.Error(path + "/tone", "expected \"sine\", \"square\", \"triangle\" or \"saw\"");
    else
      p.wave = it->second;
    c.Number(j, path, "freq", p.freq, 1, 20000);
    c.Number(j, path, "to", p.to, 1, 20000);
  } else {
    if (j["noise"] != "white") c.Error(path + "/noise", "expected \"white\"");
    p.wave = Wave::Noise;
    double seed = p.seed;
    c.Number(j, path, "seed", seed, 0, 4294967295.0);
    p.seed = static_cast<uint32_t>(seed);
    c.Number(j, path, "lowpass", p.lowpass, 1, 20000);
  }
  c.Number(j, path, "start", p.start, 0, 60);
  c.Number(j, path, "duration", p.duration, 0.001, 60);
  c.Number(j, path, "gain", p.gain, 0, 1);
  c.Number(j, path, "attack", p.attack, 0, 60);
  c.Number(j, path, "decay", p.decay, 0, 60);
  c.Number(j, path, "sustain", p.sustain, 0, 1);
  c.Number(j, path, "release", p.release, 0, 60);
  c.Unknown(j, path,
            {"tone", "noise", "freq", "to", "seed", "lowpass", "start", "duration", "gain", "attack", "decay",
             "sustain", "release"});
  if (!isTone && (j.contains("freq") || j.contains("to"))) c.Error(path, "\"freq\" and \"to\" belong to tones");
  if (isTone && (j.contains("seed") || j.contains("lowpass")))
    c.Error(path, "\"seed\" and \"lowpass\" belong to noise");
  return p;
}

Recipe ReadRecipe(const Json& j, const std::string& path, Checker& c) {
  Recipe r;
  if (!j.is_object()) {
    c.Error(path, "expected a recipe object");
    return r;
  }
  double rate = r.rate;
  c.Number(j, path, "rate", rate, 8000, 96000);
  r.rate = static_cast<int>(rate);
  c.Number(j, path, "gain", r.gain, 0, 1);
  c.Number(j, path, "length", r.length, 0.001, 60);
  c.Unknown(j, path, {"rate", "gain", "length", "parts"});
  auto parts = j.find("parts");
  if (parts == j.end() || !parts->is_array() || parts->empty()) {
    c.Error(path + "/parts", "expected an array of at least one part");
    return r;
  }
  for (std::size_t i = 0; i < parts->size(); ++i)
    r.parts.push_back(ReadPart((*parts)[i], path + "/parts/" + std::to_string(i), c));
  return r;
}

// The envelope's level `t` seconds into a part.
double Envelope(const Part& p, double t) {
  auto held = [&](double u) {
    if (u < p.attack) return u / p.attack;
    u -= p.attack;
    if (u < p.decay) return 1 - (1 - p.sustain) * (u / p.decay);
    return p.sustain;
  };
  if (t < 0) return 0;
  if (t < p.duration) return held(t);
  if (p.release <= 0 || t >= p.duration + p.release) return 0;
  return held(p.duration) * (1 - (t - p.duration) / p.release);
}

struct Rendered {
  std::vector<int16_t> samples;
  int clipped = 0;
};

Rendered Render(const Recipe& r) {
  double end = r.length;
  if (end <= 0)
    for (const Part& p : r.parts) end = std::max(end, p.start + p.duration + p.release);
  const std::size_t n = static_cast<std::size_t>(std::ceil(end * r.rate));
  std::vector<double> mix(n, 0.0);
  const double dt = 1.0 / r.rate;
  for (const Part& p : r.parts) {
    const std::size_t first = static_cast<std::size_t>(std::llround(p.start * r.rate));
    const double span = p.duration + p.release;
    double phase = 0;  // cycles, so a glide stays continuous
    uint32_t state = p.seed * 2654435761u + 1;
    double low = 0;
    const double alpha = p.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi * p.lowpass * dt) : 1;
    for (std::size_t i = first; i < n; ++i) {
      const double t = static_cast<double>(i - first) * dt;
      if (t >= span) break;
      double v = 0;
      if (p.wave == Wave::Noise) {
        state = state * 1664525u + 1013904223u;  // deterministic, so every build makes the same clips
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        low += alpha * (white - low);
        v = low;
      } else {
        const double f = p.to > 0 ? p.freq + (p.to - p.freq) * std::min(1.0, t / p.duration) : p.freq;
        const double x = phase - std::floor(phase);
        switch (p.wave) {
          case Wave::Sine:
            v = std::sin(2 * std::numbers::pi * x);
            break;
          case Wave::Square:
            v = x < 0.5 ? 1 : -1;
            break;
          case Wave::Triangle:
            v = 4 * std::abs(x - 0.5) - 1;
            break;
          default:
            v = 2 * x - 1;
            break;
        }
        phase += f * dt;
      }
      mix[i] += v * p.gain * Envelope(p, t);
    }
  }
  Rendered out;
  out.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = mix[i] * r.gain;
    if (v > 1 || v < -1) {
      ++out.clipped;
      v = std::clamp(v, -1.0, 1.0);
    }
    out.samples[i] = static_cast<int16_t>(std::lround(v * 32767));
  }
  return out;
}

// A sound name becomes a file name: it must stay inside the output folder.
bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

int Usage() {
  std::fprintf(stderr,
               "usage: synth RECIPE.json OUT.wav\n"
               "       synth BOOK.json OUT_DIR   (BOOK: {\"sounds\": {\"Name\": recipe, ...}})\n");
  return 2;
}

int Run(int argc, char** argv) {
  if (argc != 3) return Usage();
  const fs::path in = argv[1];
  const fs::path out = argv[2];
  const std::string label = in.filename().string();
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "%s: cannot be read\n", in.string().c_str());
    return 1;
  }
  Json j;
  try {
    j = Json::parse(f);
  } catch (const Json::exception& e) {
    std::fprintf(stderr, "%s: is not valid JSON: %s\n", label.c_str(), e.what());
    return 1;
  }

  Checker checker(label);
  std::vector<std::pair<fs::path, Recipe>> jobs;
  if (j.is_object() && j.contains("sounds")) {
    checker.Unknown(j, "", {"sounds"});
    const Json& sounds = j["sounds"];
    if (!sounds.is_object() || sounds.empty()) checker.Error("/sounds", "expected an object of named recipes");
    for (auto it = sounds.begin(); sounds.is_object() && it != sounds.end(); ++it) {
      if (!SafeName(it.key())) checker.Error("/sounds/" + it.key(), "a sound name cannot contain '/' or be empty");
      jobs.emplace_back(out / (it.key() + ".wav"), ReadRecipe(it.value(), "/sounds/" + it.key(), checker));
    }
  } else {
    jobs.emplace_back(out, ReadRecipe(j, "", checker));
  }
  if (!checker.Ok()) {
    for (const auto& e : checker.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "%s: nothing written\n", label.c_str());
    return 1;
  }

  if (jobs.size() > 1 || j.contains("sounds")) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
      std::fprintf(stderr, "%s: cannot make the folder: %s\n", out.string().c_str(), ec.message().c_str());
      return 1;
    }
  }
  for (const auto& [file, recipe] : jobs) {
    Rendered r = Render(recipe);
    std::string error;
    if (!platform::WriteWavFile(file, r.samples, recipe.rate, 1, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %.3f s, %d Hz\n", file.string().c_str(), static_cast<double>(r.samples.size()) / recipe.rate,
                recipe.rate);
    if (r.clipped > 0)
      std::fprintf(stderr, "%s: %d samples clipped; lower the gains\n", file.string().c_str(), r.clipped);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {  // a file system fault while writing, say
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
}
