#pragma once
// The three short sounds, synthesised as 16-bit mono PCM WAV files.
#include <QByteArray>

constexpr int kSampleRate = 22050;

QByteArray tickSound();   // a short bright click
QByteArray rattleSound(); // dice shaken in a cup
QByteArray flameSound();  // a soft whoosh
