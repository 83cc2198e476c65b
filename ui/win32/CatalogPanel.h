// The floating "Spray Catalog" panel: a sorted list of named spray styles kept in a catalog
// file. Add stores the current tool's spray style under a name, Replace overwrites the
// selected entry with it, Remove deletes the selected entry, Open switches to another catalog
// file (a new name makes a new file); choosing an entry in the list makes it the current tool's
// spray style at once.
//
// The catalog is read when the window is created: the user's own file (the chosen "File", else
// the library's name with ".spr" in the settings folder) and, when that cannot be opened or is
// faulty, "preset.spr" of the preset folder after it. It is written back to the user's path,
// never to the preset file, when the window is destroyed and the list has changed.
#pragma once

#include "framework/win32/Panel.h"

#include <string>

namespace app {

class Session;
class SprayCatalog;

struct CatalogPanelMember;

class CatalogPanel : public Panel {
public:
  explicit CatalogPanel(Session &session);
  ~CatalogPanel() override;

  // Writes a changed list, remembers the selection and empties the list.
  void OnDestroy() override;
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  // Button pictures, the starting catalog and the remembered selection (not applied).
  void OnInitDialog() override;
  // Replace and Remove are enabled only while an entry is selected.
  void DoDataExchange(UpdateControl &exchange) override;
  // The panel's values, then "File" and "Select" in "Panel\Catalog".
  void ExchangeSettings(Registry &store) override;

  // The path the list is written to: the chosen file, else the user's default catalog.
  std::string GetCatalogPath() const;
  const SprayCatalog &GetCatalog() const;

  // The list's items are drawn by the panel: each entry's name over a small thumbnail of its
  // preview, painted in idle time for the entries in sight.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints a slice of the first missing thumbnail in sight when the panel is shown; true while
  // one is missing. The run calls it in idle time while the picture is at rest.
  bool PaintThumbnailSlice();
  int32_t GetThumbnailCount() const;

private:
  void Add();
  void Replace();
  void Remove();
  void Open();
  void Select();
  // The list box shows the catalog's entries and selection again.
  void FillList();
  void ShowSelection();
  void DrawItem(const DRAWITEMSTRUCT &item);

  std::unique_ptr<CatalogPanelMember> Member;
};

} // namespace app
