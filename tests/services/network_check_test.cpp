// The offline notice: the controller shows the view within its 10-second check when the device goes offline,
// the view hides itself within about a second once it is back, and players with advert removal never see it.
#include <gmock/gmock.h>

#include "services/check_network_ctr.h"
#include "services/no_network_view.h"
#include "services_fixture.h"

namespace {

using Max::PlayMan;
using Max::UI::CheckNetworkCtr;
using Max::UI::NoNetworkView;
using platform::sdk::NetworkReachability;
using services_testing::ServicesTest;

class NetworkCheckTest : public ServicesTest {
 protected:
  // The view (hidden) and its controller, as a scene holds them.
  void Place(bool controllerActive = true) {
    _view = platform::Object::Create("NoNetworkView");
    _view->AddComponent<NoNetworkView>();
    _view->SetActive(false);
    platform::Object* host = platform::Object::Create("NetworkCheck");
    host->SetActive(controllerActive);
    host->AddComponent<CheckNetworkCtr>()->NotNetworkView = _view;
    _host = host;
  }
  void Online(bool online) {
    S().network.state = online ? NetworkReachability::ViaCarrierDataNetwork : NetworkReachability::NotReachable;
  }
  bool Shown() const { return _view && _view->ActiveSelf(); }
  // Seconds until the view is in `shown` state (or -1 after `limit`).
  double SecondsUntil(bool shown, double limit) {
    for (int f = 0; f <= static_cast<int>(limit * 60); ++f) {
      if (Shown() == shown) return f / 60.0;
      Frames();
    }
    return -1;
  }

  platform::Ref<platform::Object> _view, _host;
};

TEST_F(NetworkCheckTest, GoingOfflineShowsTheViewWithinTenSecondsAndBackOnlineHidesItWithinASecond) {
  Place();
  Seconds(3.3);  // somewhere inside the 10-second period
  EXPECT_FALSE(Shown());
  Online(false);
  const double shownAfter = SecondsUntil(true, 11);
  EXPECT_GT(shownAfter, 0);
  EXPECT_LE(shownAfter, 10.0);
  Seconds(20);
  EXPECT_TRUE(Shown());  // stays while offline
  Online(true);
  const double hiddenAfter = SecondsUntil(false, 2);
  EXPECT_GE(hiddenAfter, 0);
  EXPECT_LE(hiddenAfter, 1.05);
}

TEST_F(NetworkCheckTest, ADeviceOfflineAtStartIsCoveredAtTheFirstCheck) {
  Online(false);
  Place();
  Frames(2);
  EXPECT_TRUE(Shown());
}

TEST_F(NetworkCheckTest, CarrierDataCountsAsOnline) {
  S().network.state = NetworkReachability::ViaCarrierDataNetwork;
  Place();
  Seconds(12);
  EXPECT_FALSE(Shown());
}

TEST_F(NetworkCheckTest, AdvertRemovalKeepsTheViewAwayButAShownViewStillHidesItself) {
  PlayMan::Instance().SetRemoveAd();
  Online(false);
  Place();
  Seconds(25);
  EXPECT_FALSE(Shown());

  NewInstall();
  Online(false);
  Place();
  Frames(2);
  ASSERT_TRUE(Shown());
  PlayMan::Instance().SetRemoveAd();
  Online(true);
  EXPECT_GE(SecondsUntil(false, 1.1), 0);
}

TEST_F(NetworkCheckTest, TheViewStopsCheckingWhileHidden) {
  Online(false);
  Place();
  Frames(2);
  ASSERT_TRUE(Shown());
  Online(true);
  Seconds(1.1);
  ASSERT_FALSE(Shown());
  EXPECT_FALSE(_view->GetComponent<NoNetworkView>()->IsInvoking("JudgeIsConnect"));
}

}  // namespace
