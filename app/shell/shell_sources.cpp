/*
 * Keeps one ShellSources, built empty on the first call and shared by every caller through the
 * reference.
 */
#include "app/shell/shell_sources.h"

namespace corvel {

ShellSources& shellSources() {
  static ShellSources sources;
  return sources;
}

}  // namespace corvel
