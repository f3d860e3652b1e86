#pragma once
// Registers the game-service component types (manager and proxies) so scene files can name them.
void RegisterServicesComponents();
