/*
 * Builds default options from the OptionFields table, and loads or saves them in the store's root
 * section, repairing values on load.
 */
#include "services/Options.h"

#include "services/Registry.h"

namespace app {

OPTIONS DefaultOptions() {
  OPTIONS options{};
  SetFieldDefaults(options, OptionFields);
  return options;
}

void ExchangeOptionSettings(Registry &store, OPTIONS &options) {
  store.SelectSection(nullptr);
  ExchangeFields(store, options, OptionFields);
  if (store.IsLoading())
    RepairFields(options, OptionFields);
}

} // namespace app
