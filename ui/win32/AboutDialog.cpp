/*
 * Builds the information box from the IDD_ABOUT dialog template.
 */
#include "ui/win32/AboutDialog.h"

#include "resources/ids.h"

namespace app {

AboutDialog::AboutDialog() : Dialog(IDD_ABOUT) {}

} // namespace app
