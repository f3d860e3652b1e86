#pragma once
// One entry of an enemy's drop table: the item template and its relative weight. A plain record
// inside ZAREnemy; the weight is used up before the enemy's first frame.
#include "platform/TemplateRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct ItemDrop {
    platform::TemplateRef item; // the item dropped
    int dropRate = 1;           // relative weight

    static void Reflect(platform::RecordBuilder<ItemDrop>& b); // in ZAREnemy.cpp
};

} // namespace ZAR::Types
