#pragma once
// The top edge, in screen pixels, that the title layouts work down from: the lower edge of a banner
// showing along the top, so no logo or icon is laid out under it (at most half the screen is given up).
float LayoutTop();
