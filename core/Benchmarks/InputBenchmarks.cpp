/*
 * Times making a KeyStroke from a key event and from written notation, and turning one back into
 * notation, beside the cost of a plain copy. Two parameterised functions do the conversions, and
 * each captured case registers its own benchmark with one input. The cases of both share a budget
 * of 1000 ns; the copy and the notation output have none.
 */
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/KeyStroke.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::KeyEvent;
using yorune::KeyStroke;

// Baseline: copying a stroke, the least any conversion into one costs.
void BM_CopyKeyStroke(benchmark::State& state) {
  const KeyStroke stroke{KeyStroke::Key::character("a"), true, true};
  for (auto _ : state) {
    KeyStroke copy = stroke;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyKeyStroke);

void fromEvent(benchmark::State& state, const KeyEvent& event) {
  for (auto _ : state) benchmark::DoNotOptimize(KeyStroke::from(event));
  yorune::bench::budgetNanoseconds(state, 1000);
}
BENCHMARK_CAPTURE(fromEvent, ShiftA,
                  KeyEvent{KeyEvent::Key::character("A"), KeyEvent::Modifiers::shift});
BENCHMARK_CAPTURE(fromEvent, Kana, KeyEvent{KeyEvent::Key::character("あ")});
BENCHMARK_CAPTURE(fromEvent, ControlPageUp,
                  KeyEvent{KeyEvent::Key::pageUp(), KeyEvent::Modifiers::control});
BENCHMARK_CAPTURE(fromEvent, Yen, KeyEvent{KeyEvent::Key::yen()});

void fromNotation(benchmark::State& state, std::string_view notation) {
  // The string is built before the loop, so the timing covers the parsing and not the copy from
  // the captured view.
  const std::string text(notation);
  for (auto _ : state) benchmark::DoNotOptimize(KeyStroke::fromNotation(text));
  yorune::bench::budgetNanoseconds(state, 1000);
}
BENCHMARK_CAPTURE(fromNotation, CtrlShiftA, "Ctrl Shift a");
BENCHMARK_CAPTURE(fromNotation, OptionCmdSpace, "Option Cmd Space");
BENCHMARK_CAPTURE(fromNotation, HankakuZenkaku, "Hankaku/Zenkaku");
// Unlike the Ctrl cases, this one spells the modifier out in lower case.
BENCHMARK_CAPTURE(fromNotation, ControlF12, "control F12");
BENCHMARK_CAPTURE(fromNotation, Kana, "Shift あ");
BENCHMARK_CAPTURE(fromNotation, Unreadable, "Hyper q");

void BM_Notation(benchmark::State& state) {
  const KeyStroke stroke{KeyStroke::Key::character("a"), true, true};
  // The stroke is made once outside the loop; only producing its text is timed.
  for (auto _ : state) benchmark::DoNotOptimize(stroke.notation());
}
BENCHMARK(BM_Notation);

}  // namespace
