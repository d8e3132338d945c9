// LoadDataMgr: the start-up hook for shared data, run once per manager class before the pool templates are
// registered (GameMgr<T>::LoadInfo). This app keeps no shared data of its own, so the hook has nothing to load;
// it stays so a game that needs shared tables has one place to read them.
#pragma once

namespace YX {

class LoadDataMgr {
 public:
  LoadDataMgr() = delete;

  static void LoadData() {}
};

}  // namespace YX
