#pragma once
#include <QString>

// Writes the short user manual as a PDF; false when the file cannot be written.
bool writeUserManual(const QString& path, const QString& version);
