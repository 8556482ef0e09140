/*
 * Shows the stored tip lines in a form, stores each through its own callback, and copies them to
 * the popup's variables when the form is accepted.
 */
#include "utils/quik_info_setup.h"

#include <string>

#include "core/boxes.h"
#include "core/form.h"
#include "core/screen_text.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/keys.h"

namespace utils {

void QUIK(core::State& st) {
  core::box(st, 1, 1, 10, 42);
  core::shadow(st, 1, 1, 10, 42, core::shade::Solid);
  core::blank(st, 2, 2, 40);
  core::blank(st, 9, 2, 40);
  core::say(st, 1, core::centre_col(17, 0, 21), "}Quik Info SetUp{");
  const core::SettingsRecord rec = core::read_settings(st);
  core::Form form(st);
  for (int i = 0; i < core::kTips; ++i) {
    const core::SettingField field = core::tip_field(i);
    // `field` is captured by value: the callback runs during form.read(), after this loop's
    // variable is gone.
    form.get(3 + i, 2, rec.tips[i], [&st, field](const std::string& v) { core::store_setting(st, field, v); });
  }
  core::say(st, 10, 4, "]To Be Displayed When F1 Key Is Hit[");
  if (form.read() == platform::key::Esc) return;
  // Read again, because `rec` still holds the lines from before the form.
  const core::SettingsRecord stored = core::read_settings(st);
  std::string* lines[core::kTips] = {&st.T1, &st.T2, &st.T3, &st.T4, &st.T5, &st.T6};
  for (int i = 0; i < core::kTips; ++i) *lines[i] = stored.tips[i];
}

}  // namespace utils
