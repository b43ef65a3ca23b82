#pragma once
// RW16SE, the sound-effect library: reads sound libraries (*.sel) and plays
// their sounds on the channels of a channel set. Exported as flat C functions
// with upper-case names. Conventions at this boundary:
// - a channel set is the address of 21 consecutive 372-byte channel records
//   (channels 0 to 20, stored layout of channel_record.h); channel 0 is never
//   used, calls for a channel outside 1 to 20 do nothing;
// - texts are single-byte in the system code page, zero-terminated; a text result is a new
//   string allocated with std::malloc, released with RW16SE_FREESTRING (or free());
// - integers are 32-bit; out-values are passed by reference;
// - the simulation never depends on a sound result: without a sound device every
//   call still answers, nothing is heard and nothing fails loudly.

#include <cstdint>

#define RW16SE_API extern "C" __attribute__((visibility("default")))

// ---------------------------------------------------------------------------
// Set-up
// 0 when sound output is available, -1 when it is not. The window handle is
// accepted for the callers' sake; output does not depend on a window.
RW16SE_API int32_t INITSOUNDEFFECTS(int32_t windowHandle);
// The library's temporary folder (playback works from memory and writes
// nothing there so far).
RW16SE_API void SETDLLTEMPPATH(const char* folder);
// Releases a text this library returned.
RW16SE_API void RW16SE_FREESTRING(char* text);

// ---------------------------------------------------------------------------
// Sound library files (paths are full paths to a *.sel file)
// 1 for a readable, well-formed sound effect library, else 0.
RW16SE_API int32_t GETLIBRARYTYPE(const char* libraryPath);
// Copies the 404-byte header of record `record` (1-based) into `header`.
// Returns an empty text, or an error text with `header` left untouched.
// `kind` is the library type and must be 1.
RW16SE_API char* GETLIBRARYRECORDHEADER(const char* libraryPath, int32_t kind, int32_t record, uint8_t* header);
// Number of waves in the record; 0 for a record without waves or on any error.
RW16SE_API int32_t GETTOTALWAVFILESINRECORD(const char* libraryPath, int32_t record);
// Writes wave `wave` of the record as a WAV file. A plain file name is placed in
// the library's own folder; an absolute path is used as given. The out values
// receive the wave's data bytes, sample rate and bits per sample. Returns 1 when
// the file was written, 0 otherwise (an existing file is then left as it was).
RW16SE_API int32_t EXTRACTWAVFILEFROMLIBRARY(const char* libraryPath, int32_t kind, int32_t record, int32_t wave,
                                             const char* fileName, int32_t& dataBytes, int32_t& sampleRate,
                                             int32_t& bitsPerSample);
// The volume value for a slider percentage 0..100: hundredths of a decibel,
// 0 full volume, -10000 silence.
RW16SE_API int32_t GETBUFFERVOLUMEVALUEFROMINDEX(int32_t percent);
// The class list of every symbol class type that can carry a sound ("2,3,...").
RW16SE_API char* GETSTRINGOFSYMBOLCLASSESTHATSUPPORTSOUND();
// 1 when the record's class list shares a class type with `classList` (an empty
// list suits every record), 0 when it does not, -1 when the library or record
// cannot be read.
RW16SE_API int32_t SOUNDSUPPORTSSYMBOLCLASS(const char* classList, const char* libraryPath, int32_t kind,
                                            int32_t record);

// ---------------------------------------------------------------------------
// Channels of a channel set
// Loads the sounds of the record named by the channel's library file and sound
// number from `folder`. Empty text on success (the record then has `Loaded`
// non-zero, its sound name, class list and this library's working data);
// otherwise an error text for the user and the channel is left unloaded.
// The library file must be a plain file name inside the folder.
RW16SE_API char* LOADSOUNDEFFECTCHANNELSE(void* channelSet, const char* folder, int32_t channel, int32_t flag);
// Frees the channel's sounds; the channel then has no sound (`Loaded` 0, blank
// library file and sound name, sound number 0).
RW16SE_API void CLEARSOUNDEFFECTCHANNELSE(void* channelSet, int32_t channel);
// Sets the playback volume (a value of GETBUFFERVOLUMEVALUEFROMINDEX) of a
// loaded channel.
RW16SE_API void SETCHANNELVOLUMESE(void* channelSet, int32_t channel, int32_t volume);

// ---------------------------------------------------------------------------
// Playback. `sound` is the wave number within the channel's record (1-based);
// offsets, positions and lengths are bytes of the wave's sample data.
// Starts the sound at `offset` (0 from the start; rounded down to a whole
// sample frame; an offset past the end starts from 0). Waves marked as loops
// repeat until stopped. Returns 1 when started, 0 when not.
RW16SE_API int32_t STARTSOUND(void* channelSet, int32_t channel, int32_t sound, int32_t offset);
RW16SE_API void STOPSOUND(void* channelSet, int32_t channel, int32_t sound);
// Stops every sound of the channels firstChannel..20 (a first channel below 1
// counts as 1).
RW16SE_API void STOPALLSOUNDS(void* channelSet, int32_t firstChannel);
// The play position in bytes; 0 when the sound is not playing.
RW16SE_API int32_t GETSOUNDPOSITION(void* channelSet, int32_t channel, int32_t sound);
// Non-zero while the sound plays, 0 when it has finished or was never started.
RW16SE_API int32_t GETSOUNDSTATUS(void* channelSet, int32_t channel, int32_t sound);
// The length of the sound in bytes; 0 for an unloaded channel or sound.
RW16SE_API int32_t GETCHANNELBUFFERBYTES(void* channelSet, int32_t channel, int32_t sound);
