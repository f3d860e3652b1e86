#pragma once
// Registers the dialog component types for scene and template files.
void RegisterDialogComponents();
