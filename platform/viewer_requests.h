#pragma once
// The requests the viewer's window answers, as window-message numbers (WM_USER = 1024). They are
// fixed: the interface library, the page bridge and programs outside this code base send them. No
// OS header here, so the interface library and the portable code share these very definitions.

namespace tessaro::platform {

inline constexpr unsigned WM_VIEWER_ACTIVATE = 1132;    // WM_USER + 108: restore and activate
inline constexpr unsigned WM_VIEWER_FLIPTOPAGE = 1136;  // WM_USER + 112: go to the page in the parameter
inline constexpr unsigned WM_VIEWER_OPENLINK = 2024;    // WM_USER + 1000: open the interface object's link

}  // namespace tessaro::platform
