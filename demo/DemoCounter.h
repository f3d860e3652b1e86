#pragma once
// Counts what named messages "AddScore" bring and shows it in the TextMesh on its object as
// `prefix` followed by the count.
#include <string>

#include "platform/Component.h"

class DemoCounter : public platform::Component {
    NR_COMPONENT(DemoCounter, platform::Component)
public:
    std::string prefix = "Rocks landed: ";
    int count = 0;

    void Start() override;
    void AddScore(int points);

private:
    void Show();
};
