#include "xml/input/char_classes.h"

namespace tessaro::xml {

// The table is built at compile time; these checks pin the corners that are easy to get wrong.
static_assert(!IsXMLChar('\0') && !IsXMLChar('\x1F') && IsXMLChar('\t') && IsXMLChar('\xFF'));
static_assert(!IsLetter('\xD7') && !IsLetter('\xF7') && IsLetter('\xC0') && IsLetter('\xFF'));
static_assert(!IsNameChar('\xB7') && IsNameChar('-') && !IsNameStart('-') && IsNameStart(':'));
static_assert(!IsCharData('<') && IsCharData('>') && IsCharData('\n'));

}  // namespace tessaro::xml
