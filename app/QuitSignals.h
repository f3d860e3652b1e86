#pragma once
// SIGTERM, SIGINT and SIGHUP ask the game to stop; the frame loop sees it and leaves through the one
// quit path, which saves. While installed, these signals no longer end the process on the spot.
class QuitSignals {
public:
    QuitSignals();  // installs the handlers
    ~QuitSignals(); // puts the previous ones back
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal received since the handlers were installed, or 0.
    static int Received();
};
