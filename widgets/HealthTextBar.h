#pragma once
// A value bar whose label shows the value itself (or any text) instead of a percentage; "0" at start.
#include <string>

#include "widgets/HealthBar.h"

class HealthTextBar : public HealthBar {
    NR_COMPONENT(HealthTextBar, HealthBar)
public:
    void Start() override;
    void SetValue(int v) override;
    void SetValue(const std::string& text);
};
