#pragma once
// The second pass of a print: the booklet PDF, finished in memory with its n pages, printed four pages to a
// sheet through the print output.
#include "platform/print/PageFormat.h"

#include <QByteArray>

// Imposes and sends the booklet. When the bytes do not read back as a PDF of n pages no job is begun; that,
// and a job that fails, show one alert and give false.
bool printFourUp(const QByteArray& booklet, int n, const BookletPage& page,
                 const printformat::PrintSettings& settings);
