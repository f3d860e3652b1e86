#pragma once
// Whether a dialog is on screen, for the planes' Enter handling: the planes must not act under one.
bool DialogShown();
