/* A JACK client that plays a held chord into a running plug-in host and
 * checks the arpeggio that comes back: at least eight notes, every note-on
 * ended, steps a fixed number of frames apart, and sound on the audio port.
 *   jack_midi_probe <client> <step frames>
 * Connects to <client>:in, <client>:out and <client>:audio_out_1. Exit
 * status 0 when the checks pass, 1 when they fail, 77 when JACK is absent.
 *   jack_midi_probe --record <midi input port> <midi output port>
 * Plays the same chord into the given ports and prints the arpeggio that
 * comes back, one line per note-on: its pitch and its distance in frames
 * from the one before (0 for the first). Exit status 0 when at least eight
 * notes came back. */
#include <errno.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxNotes = 4096 };
static jack_port_t *midiOut, *midiIn, *audioIn;
static volatile long frame = 0;
static volatile long startAt = -1;
static volatile int chordSent = 0, chordReleased = 0;
static long onTimes[kMaxNotes];
static int onPitches[kMaxNotes];
static volatile long ons = 0, offs = 0;
static volatile float peak = 0.0f;
static const unsigned char kChord[3] = {60, 64, 67};

static void sendChord(void* buffer, unsigned char status, unsigned char velocity)
{
    for (int i = 0; i < 3; ++i)
    {
        unsigned char message[3] = {status, kChord[i], velocity};
        jack_midi_event_write(buffer, 0, message, 3);
    }
}

static int process(jack_nframes_t n, void* arg)
{
    (void) arg;
    void* out = jack_port_get_buffer(midiOut, n);
    jack_midi_clear_buffer(out);
    if (startAt >= 0 && !chordSent && frame >= startAt)
    {
        sendChord(out, 0x90, 100);
        chordSent = 1;
    }
    if (chordSent && !chordReleased && frame >= startAt + 4 * 48000)
    {
        sendChord(out, 0x80, 0);
        chordReleased = 1;
    }
    void* in = jack_port_get_buffer(midiIn, n);
    const jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i)
    {
        jack_midi_event_t e;
        jack_midi_event_get(&e, in, i);
        if (e.size != 3)
            continue;
        const int type = e.buffer[0] & 0xF0;
        if (type == 0x90 && e.buffer[2] > 0)
        {
            if (ons < kMaxNotes)
            {
                onTimes[ons] = frame + (long) e.time;
                onPitches[ons] = e.buffer[1];
            }
            ++ons;
        }
        else if (type == 0x80 || type == 0x90)
            ++offs;
    }
    const float* audio = audioIn != NULL ? (const float*) jack_port_get_buffer(audioIn, n) : NULL;
    for (jack_nframes_t i = 0; audio != NULL && i < n; ++i)
    {
        const float v = audio[i] < 0.0f ? -audio[i] : audio[i];
        if (v > peak)
            peak = v;
    }
    frame += n;
    return 0;
}

static double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

/* Waits for both ports to exist and connects them, retrying until the
 * deadline: a host registers its ports a while after it starts. */
static int connectWithin(jack_client_t* client, const char* from, const char* to, double deadline)
{
    for (;;)
    {
        if (jack_port_by_name(client, from) != NULL && jack_port_by_name(client, to) != NULL)
        {
            const int result = jack_connect(client, from, to);
            if (result == 0 || result == EEXIST)
                return 1;
        }
        if (seconds() > deadline)
            return 0;
        usleep(50000);
    }
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const int recording = argc == 4 && strcmp(argv[1], "--record") == 0;
    const char* target = argv[1];
    const long step = atol(argv[2]);
    jack_client_t* client = jack_client_open("zelora_probe", JackNoStartServer, NULL);
    if (client == NULL)
    {
        printf("SKIP: no JACK server\n");
        return 77;
    }
    midiOut = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    midiIn = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!recording)
        audioIn = jack_port_register(client, "audio_in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, NULL);
    if (jack_activate(client) != 0)
        return 1;
    if (recording)
    {
        const double deadline = seconds() + 60.0;
        if (!connectWithin(client, jack_port_name(midiOut), argv[2], deadline)
            || !connectWithin(client, argv[3], jack_port_name(midiIn), deadline))
        {
            fprintf(stderr, "FAIL: cannot connect to %s and %s\n", argv[2], argv[3]);
            return 1;
        }
        startAt = frame + 4096;
        for (int waited = 0; waited < 600 && !(chordReleased && frame > startAt + 5 * 48000); ++waited)
            usleep(50000);
        jack_deactivate(client);
        jack_client_close(client);
        for (long i = 0; i < ons && i < kMaxNotes; ++i)
            printf("%d %ld\n", onPitches[i], i == 0 ? 0 : onTimes[i] - onTimes[i - 1]);
        return ons >= 8 ? 0 : 1;
    }
    const double deadline = seconds() + 60.0;
    char name[256];
    int connected = 1;
    snprintf(name, sizeof name, "%s:in", target);
    connected &= connectWithin(client, jack_port_name(midiOut), name, deadline);
    snprintf(name, sizeof name, "%s:out", target);
    connected &= connectWithin(client, name, jack_port_name(midiIn), deadline);
    snprintf(name, sizeof name, "%s:audio_out_1", target);
    connected &= connectWithin(client, name, jack_port_name(audioIn), deadline);
    if (!connected)
    {
        printf("FAIL: cannot connect to %s\n", target);
        return 1;
    }
    /* The chord goes out once the connections carry data. */
    startAt = frame + 4096;
    for (int waited = 0; waited < 600 && !(chordReleased && frame > startAt + 5 * 48000); ++waited)
        usleep(50000);
    jack_deactivate(client);
    jack_client_close(client);

    printf("note-ons %ld, note-offs %ld, audio peak %g\n", ons, offs, peak);
    int ok = ons >= 8 && ons == offs && peak > 0.001f;
    for (long i = 1; i < ons && i < kMaxNotes; ++i)
    {
        const long gap = onTimes[i] - onTimes[i - 1];
        if (gap < step - 1 || gap > step + 1)
        {
            printf("FAIL: notes %ld and %ld are %ld frames apart, not %ld\n", i - 1, i, gap, step);
            ok = 0;
        }
    }
    printf(ok ? "OK\n" : "FAIL\n");
    return ok ? 0 : 1;
}
