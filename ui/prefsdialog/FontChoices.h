#pragma once
// What a font-family list of the preferences offers. The run window draws its text in
// a grid of cells, and the editor and the debugger show listings whose columns line
// up only when every half-width character is as wide: the lists offer the families
// that draw so. The family a window uses now is offered too, whatever its pitch, so
// that the dialog shows it and OK leaves it as it was.

#include <functional>
#include <string>
#include <vector>

// The fixed-pitch families of `installed`, in their order, with `stored` at its place
// among them when it is installed but not fixed-pitch. A name the preferences keep cut
// to fit stands for the installed family it was cut from.
std::vector<std::string> font_family_choices(const std::vector<std::string>& installed,
                                             const std::function<bool(const std::string&)>& fixedPitch,
                                             const std::string& stored);
