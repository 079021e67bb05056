#pragma once
// setup.ini in memory: the machine-level settings of one installation.

#include <array>
#include <string>

namespace torvelix {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

struct MachineSetup {
    // Folders keep the case they were given in: file systems here are case-sensitive.
    std::string autorunPath;    // AUTORUNPATH: where jobs.tap is written; empty = ask for the file
    std::string installPath;    // INSTALLPATH
    std::string controllerPath; // CONTROLLERPATH: where automatic programs are written
    int machineType = 0;        // MACHINETYPE
    int runAction = 0;          // RUNACTION: 0 minimise after a Run, else close

    // TABLE: the preview's table rectangle (inches) and the border around it.
    float tableX = 0.0f;
    float tableY = 0.0f;
    float tableW = 50.0f;
    float tableH = 50.0f;
    float tableB = 1.0f;

    // ENDAXISSETTINGS: where a program leaves the machine.
    float endX = 0.0f;
    float endY = 180.0f;
    float endU = 60.5f;

    float floorAllowance = 1.0f; // FLOORALLOWANCE
    std::string appName = "TORVELIX";
    std::string startCommand;
    std::string endCommand;
    int usePassword = 0;
    int useYPos = 0;
    int printLabels = 0;

    // HOMEAXISSETTINGS: where the idle head is parked.
    float homeX = -15.0f;
    float homeU = 75.0f;

    int vac = 0;                            // VAC: programs switch the vacuum zones
    std::array<std::string, 4> vacZoneLeft; // VACZONE1L ... VACZONE4L
    std::array<std::string, 4> vacZoneRight;// VACZONE1R ... VACZONE4R
    std::string leftVacOff;
    std::string rightVacOff;

    // [USER DEFINED LINE COLORS]: the preview's pens.
    Rgb materialColor{0, 0, 0};
    Rgb borderColor{134, 19, 163};
    Rgb cutoffColor{255, 0, 0};
    Rgb routeColor{0, 0, 255};
    Rgb miterColor{164, 38, 109};

    int lastPage = 0; // LASTPAGE: 0 Box, 1 Open, 2 Miter Rise, 3 Open Rise, 4 Batch Process

    // PASSWORD: the digest form (see Password.h), never the password itself; empty = none.
    std::string password;

    bool operator==(const MachineSetup&) const = default;
};

} // namespace torvelix
