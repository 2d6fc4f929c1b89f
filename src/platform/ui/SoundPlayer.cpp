/*
 * Plays the stored path through services::sounds(); an empty path plays nothing.
 */
#include "platform/ui/SoundPlayer.h"

#include "platform/system/DesktopServices.h"

void SoundPlayer::play() const {
    if (!m_path.isEmpty()) services::sounds().play(m_path);
}
