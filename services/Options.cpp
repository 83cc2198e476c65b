#include "services/Options.h"

#include "services/Registry.h"

namespace app {

namespace {

OPTIONS TheOptions = DefaultOptions();

} // namespace

OPTIONS DefaultOptions() {
  OPTIONS options{};
  SetFieldDefaults(options, OptionFields);
  return options;
}

const OPTIONS &GetOptions(OPTIONS *copy) {
  if (copy)
    *copy = TheOptions;
  return TheOptions;
}

void SetOptions(const OPTIONS &options) { TheOptions = options; }

void ExchangeOptionSettings(Registry &store) {
  store.SelectSection(nullptr);
  ExchangeFields(store, TheOptions, OptionFields);
  if (store.IsLoading())
    RepairFields(TheOptions, OptionFields);
}

} // namespace app
