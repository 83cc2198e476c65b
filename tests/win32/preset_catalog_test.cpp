// The preset catalog the build puts beside the plug-in, read where the running plug-in looks.
#include "services/String.h"
#include "services/win32/Library.h"
#include "ui/SprayCatalog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PresetCatalog, BesideTheModuleWithNamedSprays) {
  std::string path = std::string(app::GetPresetDirectory().GetText()) + "preset.spr";
  app::SprayCatalog catalog;
  ASSERT_TRUE(catalog.Read(path.c_str())) << path;
  EXPECT_GE(catalog.GetCount(), 12);
  for (int32_t i = 0; i < catalog.GetCount(); ++i)
    EXPECT_STRNE(catalog.GetEntry(i).Name.c_str(), "Untitled");
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  EXPECT_TRUE(app::LoadCatalogEntry(path.c_str(), "Smoke", style));
}

} // namespace
