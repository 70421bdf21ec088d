// The hand-off between the analyser and the modelling program: a private
// folder of the user, export files created exclusively in it, and a fixed
// frame sent over a local socket to every running Quilma.
//
// Folder: one per desktop of the user, named by DisplayKey(), inside
// $XDG_RUNTIME_DIR/Morvent, else inside $TMPDIR/Morvent-<uid> (TMPDIR /tmp
// when unset). Both must be real directories (not links) of the user with
// mode 0700; anything else is refused. Each Quilma listens on
// "quilma-<pid>.sock" in its desktop's folder, and the analyser writes its
// export files and sends its frames in its own, so a hand-off never crosses
// to a Quilma of another display of the same user. A frame is three 32-bit
// little-endian words: message, wParam, lParam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HandOffChannel {
public:
    static constexpr uint32_t MSG_EXPORT = 0x8017;   // wParam 0, lParam the export file's number
    // The command variant: a WM_COMMAND frame whose wParam is COMMAND_TAG and
    // whose lParam holds LPARAM_TAG in its high 16 bits and N in its low 16.
    static constexpr uint32_t MSG_COMMAND = 0x0111;
    static constexpr uint32_t COMMAND_TAG = 0x51584C56;
    static constexpr uint32_t LPARAM_TAG = 0x5158;
    static constexpr size_t FRAME_SIZE = 12;
    static constexpr int STALE_MS = 1000;            // a listener slower than this is skipped

    // The desktop the process belongs to, as a file name: "wl-<name>" for
    // $WAYLAND_DISPLAY, else "x11-[<host>-]<number>" for $DISPLAY (the screen
    // dropped, a "unix" host the same as none), else "nodisplay".
    static std::string DisplayKey();
    // The private folder of this desktop, created when missing; empty with `error` set when refused.
    static std::string Folder(std::string* error = nullptr);
    // The export file "vxl~N~.tmp" of number N in the folder.
    static std::string ExportFileName(const std::string& folder, uint32_t number);
    // Creates the first "vxl~N~.tmp" (N from 1) that O_CREAT|O_EXCL|O_NOFOLLOW
    // creates, mode 0600; returns its descriptor (-1 on failure) and sets path and N.
    static int CreateExportFile(std::string* path, uint32_t* number, std::string* error = nullptr);
    // Sends the frame to every listening Quilma in the folder; the number reached.
    static int Broadcast(uint32_t message, uint32_t wParam, uint32_t lParam);

    static void EncodeFrame(uint32_t message, uint32_t wParam, uint32_t lParam, unsigned char frame[FRAME_SIZE]);
    static void DecodeFrame(const unsigned char frame[FRAME_SIZE], uint32_t* message, uint32_t* wParam,
                            uint32_t* lParam);
};
