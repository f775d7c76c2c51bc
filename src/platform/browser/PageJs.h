#pragma once
// The page's side of the browser backend: functions written in JavaScript (web/lanedash.js,
// linked as an emscripten library) that the backend calls. Colours are packed 0xRRGGBBAA;
// texts are UTF-8 pointer and length; points are x, y pairs of floats.
#include <cstdint>

extern "C" {
// Page events start coming to the ld_* entry points of the program (app/web/WebMain.cpp).
void ld_page_listen();
// A frame was drawn, taking this many milliseconds of work (the page keeps the figures).
void ld_page_frame_done(double workMs);
// The game stopped on a fault: the page says so to the player.
void ld_page_stopped(const char* why);
// navigator.onLine: 1 when the browser has a network.
int ld_page_online();
// A vibration of that many milliseconds, where the browser can (the Vibration API).
void ld_page_vibrate(int ms);
// 1: the screen stays on (a screen wake lock, taken again when the page comes back); 0: it may
// sleep.
void ld_page_keep_awake(int on);
// 1 when the page's address asks for the sandbox store (?sandbox=1); a browser has no store.
int ld_page_sandbox();

// The canvas: fills the page; its backing store follows the page size times the pixel ratio.
void ld_page_size(int* outputW, int* outputH, int* cssW, int* cssH);
void ld_canvas_clear(std::uint32_t rgba);
void ld_canvas_clip(float x, float y, float w, float h);
void ld_canvas_unclip();
void ld_canvas_rect(float x, float y, float w, float h, std::uint32_t rgba);
void ld_canvas_polygon(const float* points, int count, std::uint32_t rgba);
void ld_canvas_ring(const float* outer, const float* inner, int count, std::uint32_t rgba);
void ld_canvas_define_image(std::uint32_t id, int w, int h, const std::uint8_t* rgba);
void ld_canvas_forget_image(std::uint32_t id);
void ld_canvas_image(std::uint32_t id, float cx, float cy, float w, float h, float degrees,
                     std::uint32_t tint);
void ld_canvas_text(const char* text, int length, int px, float x, float y, float degrees,
                    float pivotX, float pivotY, std::uint32_t rgba);
float ld_canvas_measure(const char* text, int length, int px);
float ld_canvas_line_advance(int px);
float ld_canvas_line_height(int px);

// Web Audio: clips by id, voices on channels. A voice is its channel and the serial of its play,
// so a voice kept after its sound ended never touches the sound that took over its channel.
// Play: the channel (-1 when every one is busy), with the serial written to *serial. State: 0
// stopped (or not this voice), 1 playing, 2 paused. Open asks for a context at the clips' rate,
// every voice going through the master's guard against clipping.
int ld_audio_open(int channels, int rate);
int ld_audio_load(const std::int16_t* samples, int frames, int channels, int rate);
int ld_audio_play(int clip, float volume, int loop, std::uint32_t* serial);
void ld_audio_stop(int channel, std::uint32_t serial);
void ld_audio_pause(int channel, std::uint32_t serial);
void ld_audio_resume(int channel, std::uint32_t serial);
void ld_audio_volume(int channel, std::uint32_t serial, float volume);
int ld_audio_state(int channel, std::uint32_t serial);
void ld_audio_stop_all();

// localStorage. Get: a malloc'd text, or null when the key is not there. Set: null when stored,
// else a malloc'd reason. The caller frees both.
char* ld_storage_get(const char* key);
char* ld_storage_set(const char* key, const char* text);
void ld_storage_remove(const char* key);
// Storage events for `key` from other pages come to ld_storage_changed (app/web/WebMain.cpp).
void ld_storage_listen(const char* key);
// Shows the player, once, that progress cannot be saved in this browser (the text to show).
void ld_storage_note(const char* text);
}
