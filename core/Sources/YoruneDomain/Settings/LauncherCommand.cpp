#include "YoruneDomain/Settings/LauncherCommand.h"

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

std::ostream& operator<<(std::ostream& out, LauncherCommand::Kind kind) {
  return out << "LauncherCommand.Kind." << name(kind);
}

}  // namespace yorune
