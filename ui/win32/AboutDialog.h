// The information box: the program's icon, name and version, closed by OK.
#pragma once

#include "framework/win32/Dialog.h"

namespace app {

class AboutDialog : public Dialog {
public:
  AboutDialog();
};

} // namespace app
