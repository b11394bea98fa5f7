/*
 * Exits 0 if typing "kana" reads as かな, otherwise 1, which signals failure.
 */
#include "YoruneDomain/Romaji/Composition.h"

int main() { return yorune::typedReading("kana", nullptr) == "かな" ? 0 : 1; }
