// Stand-in picture view until the real one lands: shows the document's picture at 100 % and
// runs no turns.
#pragma once

#include "framework/win32/View.h"

namespace app {

class AppView : public View {
public:
  AppView();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitialUpdate() override;
};

} // namespace app
