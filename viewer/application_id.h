#pragma once
// The name under which other programs reach a running viewer (Linux: its application id on the
// session bus).

#include <string>
#include <string_view>

namespace tessaro::viewer {

inline constexpr char kApplicationIdPrefix[] = "org.tessaro.VelloraQuint.B";

// "org.tessaro.VelloraQuint.B" followed by the 64-bit FNV-1a hash of the viewer's folder (the
// bytes as given, final separator included) in 16 lower-case hex digits. One id per book folder:
// two books open at once don't clash, and a script beside a book can work the id out from the
// folder alone.
std::string ViewerApplicationId(std::string_view folder);

}  // namespace tessaro::viewer
