#pragma once
// One of the window's sounds, given by its resource path; play() plays it once through the sound seam.
#include <QString>

class SoundPlayer {
public:
    explicit SoundPlayer(QString resourcePath = {}) : m_path(std::move(resourcePath)) {}
    QString path() const { return m_path; }
    void setPath(const QString& resourcePath) { m_path = resourcePath; }
    void play() const;

private:
    QString m_path;
};
