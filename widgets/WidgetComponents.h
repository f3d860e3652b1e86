#pragma once
// Registers the widget component types for scene and template files.
void RegisterWidgetComponents();
