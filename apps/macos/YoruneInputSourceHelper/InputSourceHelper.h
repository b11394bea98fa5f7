#pragma once

#include "Platform/Bundle.h"
#include "Platform/InputSources.h"
#include "Platform/Logger.h"

namespace yorune::InputSourceHelper {

/// Registers the input method that encloses this program again when it lies in an
/// "Input Methods" folder but has dropped out of the input sources. Logs at most one line,
/// prints nothing, and never fails.
void run();

/// The same with the given main bundle, input sources and log in place of the running
/// program's.
void run(const platform::Bundle& mainBundle, platform::InputSourceRegistry& inputSources,
         platform::LogSink& log);

}  // namespace yorune::InputSourceHelper
