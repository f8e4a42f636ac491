/*
 * Maps an extraction failure to the sentence shown to the user, with the book file put into its
 * format, or to an empty string when the failure is not reported.
 */
#include "launcher/damaged_book.h"

#include "launcher/open_book.h"

namespace tessaro::launcher {

std::string DamagedBookMessage(ExtractFailure failure, const std::string& bookFile) {
  const char* format = nullptr;
  switch (failure) {
    case ExtractFailure::None:
    case ExtractFailure::NoPackage:
    case ExtractFailure::Aborted:
      return {};
    case ExtractFailure::BadTable:
      format = kBookTableMessage;
      break;
    case ExtractFailure::UnsafeName:
      format = kBookUnsafeNameMessage;
      break;
    case ExtractFailure::Link:
      format = kBookLinkMessage;
      break;
    case ExtractFailure::Truncated:
      format = kBookTruncatedMessage;
      break;
    case ExtractFailure::CannotWrite:
      format = kBookCannotWriteMessage;
      break;
  }
  // format is still null only for a value outside the listed enumerators, which then also gives an
  // empty message.
  return format ? FormatMessage(format, bookFile) : std::string();
}

}  // namespace tessaro::launcher
