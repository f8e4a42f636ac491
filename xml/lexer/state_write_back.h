#pragma once
// Hands a sub-parser's position back to the parser that lent it, however the sub-parser
// leaves: the analyzer state is saved into the caller's record when the guard goes out of
// scope, also while an exception passes.

#include "xml/lexer/lex_analyzer.h"

namespace tessaro::xml {

class TStateWriteBack {
 public:
  TStateWriteBack(const TLexAnalyzer& analyzer, TAnalyzerState& state) : FAnalyzer(analyzer), FState(state) {}
  ~TStateWriteBack() { FAnalyzer.SaveState(FState); }
  TStateWriteBack(const TStateWriteBack&) = delete;
  TStateWriteBack& operator=(const TStateWriteBack&) = delete;

 private:
  const TLexAnalyzer& FAnalyzer;
  TAnalyzerState& FState;
};

}  // namespace tessaro::xml
