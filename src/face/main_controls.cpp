#include "face/main_controls.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace tl {

namespace {

std::vector<ControlDef> Build() {
    std::vector<ControlDef> c;
    static std::vector<std::string> names; // keeps generated names alive
    names.reserve(200);
    auto add = [&](std::string name, int l, int t, int w, int h, bool visible = true, bool label = false) {
        names.push_back(std::move(name));
        c.push_back({names.back().c_str(), l, t, w, h, visible, label});
    };
    auto digits = [&](const std::string& prefix, int from, int to, int l, int t, int w, int h) {
        for (int d = from; d <= to; ++d)
            add(prefix + "_" + std::to_string(d), l, t, w, h);
    };

    add("imgLCD", 2130, 615, 4320, 2010);
    // Hour tens: the zero member lies beneath the blank-state image, the other digits above it.
    add("imgDH1_0", 2670, 1050, 495, 705);
    add("imgDH1_Off", 2670, 1050, 495, 705);
    digits("imgDH1", 1, 2, 2670, 1050, 495, 705);
    add("imgDH2_Off", 3165, 1050, 495, 705);
    digits("imgDH2", 0, 9, 3165, 1050, 495, 705);
    add("imgDDot_Off", 3675, 1365, 150, 315);
    add("imgDDot", 3675, 1365, 150, 315);
    digits("imgDM1", 0, 5, 3885, 1050, 495, 705);
    digits("imgDM2", 0, 9, 4380, 1050, 495, 705);
    add("imgDDot2_Off", 4890, 1365, 150, 315);
    add("imgDDot2", 4890, 1365, 150, 315);
    digits("imgDS1", 0, 5, 5100, 1050, 495, 705);
    digits("imgDS2", 0, 9, 5595, 1050, 495, 705);
    add("imgAM_Off", 2280, 1410, 285, 150);
    add("imgAM", 2280, 1410, 285, 150, false);
    add("imgPM_Off", 2280, 1620, 285, 150);
    add("imgPM", 2280, 1620, 285, 150, false);
    add("imgDMT1_Off", 2250, 2130, 240, 330);
    add("imgDMT1_1", 2265, 2130, 240, 330);
    digits("imgDMT2", 0, 9, 2505, 2130, 240, 330);
    add("imgDDT1_Off", 3135, 2130, 240, 330);
    add("imgDDT1_1", 3135, 2130, 240, 330);
    add("imgDDT1_2", 3150, 2130, 240, 330);
    add("imgDDT1_3", 3135, 2130, 240, 330);
    digits("imgDDT2", 0, 9, 3375, 2130, 240, 330);
    for (const char* d : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"})
        add(std::string("imgDD_") + d, 4185, 2130, 735, 330);
    digits("imgDY1", 0, 9, 5295, 2130, 240, 330);
    digits("imgDY2", 0, 9, 5535, 2130, 240, 330);
    digits("imgDY3", 0, 9, 5790, 2130, 240, 330);
    digits("imgDY4", 0, 9, 6045, 2130, 240, 330);
    add("Label1", 2280, 720, 4095, 255, true, true);
    add("imgLight_Off", 600, 495, 255, 255);
    add("imgLight", 600, 495, 255, 255, false);
    for (auto [name, l, t, w, h] : {std::tuple{"imgAlarmBut", 915, 450, 750, 345},
                                    {"imgOptBut", 375, 2280, 1275, 330},
                                    {"imgExitBut", 7005, 2505, 1275, 330},
                                    {"imgMontBut", 6960, 495, 1365, 180},
                                    {"imgDateBut", 6960, 960, 1365, 180},
                                    {"imgYearBut", 6960, 1470, 1365, 180}}) {
        add(name, l, t, w, h);
        add(std::string(name) + "P", l, t, w, h, false);
    }
    if (static_cast<int>(c.size()) > kMaxControls) std::abort();
    return c;
}

const std::unordered_map<std::string_view, int>& Index() {
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m;
        const auto& all = MainControls();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            m.emplace(all[i].name, i);
        return m;
    }();
    return index;
}

} // namespace

const std::vector<ControlDef>& MainControls() {
    static const std::vector<ControlDef> controls = Build();
    return controls;
}

int ControlIndex(std::string_view name) {
    const auto& idx = Index();
    const auto it = idx.find(name);
    return it == idx.end() ? -1 : it->second;
}

int Ctl(std::string_view name) {
    const int i = ControlIndex(name);
    if (i < 0) {
        std::fprintf(stderr, "unknown control %.*s\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return i;
}

} // namespace tl
