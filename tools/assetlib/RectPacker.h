#pragma once
// Max-rects packer (best short side fit) for atlas pages of at most maxWidth x maxHeight pixels.
// Placed rects keep `padding` pixels of gap between each other; a rect that cannot fit any page is left unplaced.
#include <vector>

namespace tools {

struct RectSize {
    int w = 0;
    int h = 0;
};

struct RectPlacement {
    int page = -1; // -1: too big for a page
    int x = 0;
    int y = 0;
};

class RectPacker {
public:
    RectPacker(int maxWidth, int maxHeight, int padding);

    // One placement per input, in input order. Deterministic for the same input.
    std::vector<RectPlacement> Pack(const std::vector<RectSize>& sizes);
    int PageCount() const { return static_cast<int>(pageSizes.size()); }
    // Smallest size that holds every rect of that page (not rounded to a power of two).
    RectSize PageSize(int page) const { return pageSizes[static_cast<std::size_t>(page)]; }

private:
    struct Free {
        int x, y, w, h;
    };
    bool PlaceOne(std::vector<Free>& free, int w, int h, int& outX, int& outY) const;
    static void SplitAndPrune(std::vector<Free>& free, const Free& used);

    int maxWidth;
    int maxHeight;
    int padding;
    std::vector<RectSize> pageSizes;
};

} // namespace tools
