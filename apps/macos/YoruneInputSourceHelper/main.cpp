/*
 * Registers the enclosing input method once and exits with 0 regardless.
 */
#include "YoruneInputSourceHelper/InputSourceHelper.h"

int main() {
  yorune::InputSourceHelper::run();
  return 0;
}
