#pragma once
// The parts of the default seed, each filling one side of the phone.
#include <string>

namespace sim {

class PhoneState;

void SeedContacts(PhoneState& state);  // phonebook, calendar, notes
void SeedMessages(PhoneState& state);  // ME and SM storages
void SeedMedia(PhoneState& state);     // pictures, sounds, themes

// A picture of w x h pixels, a gradient between two colours, as a baseline JPEG.
std::string MakeGradientJpeg(int width, int height, unsigned rgbFrom, unsigned rgbTo);
// A one-track standard MIDI file playing the notes (MIDI note numbers) as quarter notes.
std::string MakeMidi(const std::string& notes, int tempoBpm);

} // namespace sim
