/* A JACK client that plays a held chord into a running plug-in host and
 * checks the arpeggio that comes back: notes a fixed number of frames apart,
 * every note-on ended, and sound on the audio port.
 *   jack_midi_probe <client> <step frames> [stopped|rolling]
 * Connects to <client>:in, <client>:out and <client>:audio_out_1, and with
 * a transport state given waits for JACK's transport to be in it. Exit
 * status 0 when the checks pass, 1 when they fail, 77 when JACK is absent.
 *   jack_midi_probe --record <midi input port> <midi output port>
 * Plays the same chord into the given ports and prints the first notes of
 * the arpeggio that comes back, one line per note-on: its pitch and its
 * distance in frames from the one before (0 for the first). Exit status 0
 * when at least twelve notes came back, none of them lost or repeated.
 *
 * Without real-time scheduling a loaded machine makes JACK drop cycles: a
 * client that misses one loses or repeats what passed through its ports,
 * and a host that misses one runs its plug-in a block behind (transport
 * stopped) or skips a block ahead (rolling). So events are stamped with
 * JACK's frame clock, not counted in this client's own cycles, and the
 * spans where a cycle was dropped (this client's own, seen as a jump in the
 * frame clock, or anyone's, as JACK reports them) are left out of the
 * judgement. When too little is left to judge, the chord is played again,
 * up to a deadline. */
#include <errno.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum
{
    kMaxNotes = 4096,
    kMaxMarks = 1024,
    kRate = 48000,
    kLeadIn = 4096,       /* frames between a take's set-up and its chord */
    kMinJudged = 8,       /* gaps to judge in the judging mode */
    kRecordedNotes = 12,  /* notes to print in the recording mode */
};

/* JACK tells of a dropped cycle through another thread, a little after the
 * cycle: a report covers this many frames before the cycle it arrived in
 * (two steps of the arpeggio at 120 BPM, far more than the delay seen on a
 * machine busy on every core), and this many after it, where a host that
 * was held up plays the notes it owes late. */
static const int64_t kReportDelay = 12000;
static const int64_t kReportAfter = 6000;

typedef struct
{
    int64_t time;
    int pitch;
    int on;
} Note;

/* A take's phases; the process callback moves it on, the main thread
 * arms it and reads what it collected once it is done. */
enum
{
    kIdle,
    kArmed,
    kHolding,
    kListening,
    kDone
};

static jack_client_t* client;
static jack_port_t *midiOut, *midiIn, *audioIn;
static const unsigned char kChord[3] = {60, 64, 67};

/* Written by the process callback only. */
static int64_t clockNow = -1;    /* the frame clock at the start of this cycle */
static jack_nframes_t lastFrames;
static int xrunsSeen;

static atomic_int phase = kIdle;
static atomic_int xruns;          /* reports of dropped cycles, from JACK's thread */
static atomic_llong clockShared = -1;
/* Set by the main thread while the take is idle or done. */
static int64_t pressAt, releaseAt, endAt;
/* The cycles that carried the chord and its end. */
static int64_t pressedAt, releasedAt;
/* Filled while a take runs, read by the main thread once it is done. */
static Note notes[kMaxNotes];
static int noteCount;
static int64_t holes[kMaxMarks][2];  /* spans where this client dropped cycles */
static int holeCount;
static int64_t reports[kMaxMarks];   /* cycles in which a dropped cycle was reported */
static int reportCount;
static float peak;

static void sendChord(void* buffer, unsigned char status, unsigned char velocity)
{
    for (int i = 0; i < 3; ++i)
    {
        unsigned char message[3] = {status, kChord[i], velocity};
        jack_midi_event_write(buffer, 0, message, 3);
    }
}

static int onXrun(void* arg)
{
    (void) arg;
    atomic_fetch_add(&xruns, 1);
    return 0;
}

static int process(jack_nframes_t n, void* arg)
{
    (void) arg;
    const jack_nframes_t frames = jack_last_frame_time(client);
    const int64_t previous = clockNow;
    clockNow = previous < 0 ? (int64_t) frames : previous + (jack_nframes_t) (frames - lastFrames);
    lastFrames = frames;
    atomic_store(&clockShared, clockNow);

    void* out = jack_port_get_buffer(midiOut, n);
    jack_midi_clear_buffer(out);
    int now = atomic_load_explicit(&phase, memory_order_acquire);
    const int recording = now == kHolding || now == kListening;
    if (recording && previous >= 0 && clockNow != previous + (int64_t) n && holeCount < kMaxMarks)
    {
        /* Missed cycles lost what passed meanwhile; a cycle run twice has its
         * events stamped with the wrong one. */
        holes[holeCount][0] = previous;
        holes[holeCount][1] = clockNow + n;
        ++holeCount;
    }
    const int reported = atomic_load(&xruns);
    if (reported != xrunsSeen)
    {
        xrunsSeen = reported;
        if (recording && reportCount < kMaxMarks)
            reports[reportCount++] = clockNow;
    }

    if (now == kArmed && clockNow >= pressAt)
    {
        sendChord(out, 0x90, 100);
        pressedAt = clockNow;
        now = kHolding;
    }
    else if (now == kHolding && clockNow >= releaseAt)
    {
        sendChord(out, 0x80, 0);
        releasedAt = clockNow;
        now = kListening;
    }
    if (now == kHolding || now == kListening)
    {
        void* in = jack_port_get_buffer(midiIn, n);
        const jack_nframes_t count = jack_midi_get_event_count(in);
        for (jack_nframes_t i = 0; i < count && noteCount < kMaxNotes; ++i)
        {
            jack_midi_event_t e;
            jack_midi_event_get(&e, in, i);
            const int type = e.size == 3 ? e.buffer[0] & 0xF0 : 0;
            if (type != 0x80 && type != 0x90)
                continue;
            notes[noteCount].time = clockNow + e.time;
            notes[noteCount].pitch = e.buffer[1];
            notes[noteCount].on = type == 0x90 && e.buffer[2] > 0;
            ++noteCount;
        }
        const float* audio = audioIn != NULL ? (const float*) jack_port_get_buffer(audioIn, n) : NULL;
        for (jack_nframes_t i = 0; audio != NULL && i < n; ++i)
        {
            const float v = audio[i] < 0.0f ? -audio[i] : audio[i];
            if (v > peak)
                peak = v;
        }
        if (clockNow >= endAt)
            now = kDone;
    }
    atomic_store_explicit(&phase, now, memory_order_release);
    return 0;
}

static double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

/* Waits for each port to exist and connects it, retrying until the deadline:
 * a host registers its ports a while after it starts. */
static int connectWithin(const char* from, const char* to, double deadline)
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

/* For a failure's record: the ports JACK has. */
static void printPorts(FILE* to)
{
    const char** ports = jack_get_ports(client, NULL, NULL, 0);
    fprintf(to, "JACK's ports:");
    for (int i = 0; ports != NULL && ports[i] != NULL; ++i)
        fprintf(to, " \"%s\"", ports[i]);
    fprintf(to, "\n");
    jack_free(ports);
}

/* Plays the chord for `hold` frames and listens for `tail` frames more. */
static void playTake(int64_t hold, int64_t tail)
{
    noteCount = holeCount = reportCount = 0;
    peak = 0.0f;
    pressAt = atomic_load(&clockShared) + kLeadIn;
    releaseAt = pressAt + hold;
    endAt = releaseAt + tail;
    atomic_store_explicit(&phase, kArmed, memory_order_release);
    /* The frame clock runs on while no cycle reaches this client; wall time
     * bounds the wait in case JACK stops. */
    const double giveUp = seconds() + 4.0 * (double) (kLeadIn + hold + tail) / kRate + 30.0;
    while (atomic_load_explicit(&phase, memory_order_acquire) != kDone && seconds() < giveUp)
        usleep(20000);
}

static int takeFinished(void)
{
    return atomic_load_explicit(&phase, memory_order_acquire) == kDone;
}

/* Whether this client missed cycles between a and b. */
static int missedCycles(int64_t a, int64_t b)
{
    if (holeCount == kMaxMarks)
        return 1;
    for (int i = 0; i < holeCount; ++i)
        if (holes[i][0] <= b && holes[i][1] >= a)
            return 1;
    return 0;
}

/* Whether a dropped cycle may have touched the span from a to b. */
static int disturbed(int64_t a, int64_t b)
{
    if (missedCycles(a, b) || reportCount == kMaxMarks)
        return 1;
    for (int i = 0; i < reportCount; ++i)
        if (reports[i] + kReportAfter >= a && reports[i] - kReportDelay <= b)
            return 1;
    return 0;
}

static int noteOns(Note* into)
{
    int count = 0;
    for (int i = 0; i < noteCount; ++i)
        if (notes[i].on)
            into[count++] = notes[i];
    return count;
}

static Note ons[kMaxNotes];

static int compareGaps(const void* a, const void* b)
{
    const int64_t x = *(const int64_t*) a, y = *(const int64_t*) b;
    return x < y ? -1 : x > y;
}

/* Prints the first notes of a take in which none was lost or repeated; 1
 * when there were enough of them, -1 when a dropped cycle may have cost
 * them, 0 otherwise. Only the order of the notes matters here, so a host
 * that dropped cycles may have moved them: what counts is that this client
 * missed no cycle (which would lose what passed), that no cycle was dropped
 * before the first note, and that each note came about one step after the
 * one before, the step being the take's median gap (a note a host lost
 * leaves two steps, a note read twice from a host that missed a cycle comes
 * a block after the first). */
static int recordTake(void)
{
    static int64_t gaps[kMaxNotes];
    const int count = noteOns(ons);
    if (count < kRecordedNotes)
        return holeCount + reportCount > 0 ? -1 : 0;
    for (int i = 1; i < count; ++i)
        gaps[i - 1] = ons[i].time - ons[i - 1].time;
    qsort(gaps, (size_t) (count - 1), sizeof gaps[0], compareGaps);
    const int64_t step = gaps[(count - 1) / 2];
    /* A first note lost would go unseen in the gaps. */
    int clean = disturbed(pressedAt, ons[0].time) ? 0 : 1;
    while (clean > 0 && clean < count && !missedCycles(ons[clean - 1].time, ons[clean].time)
           && llabs((long long) (ons[clean].time - ons[clean - 1].time - step)) < step / 2)
        ++clean;
    if (clean < kRecordedNotes)
        return holeCount + reportCount > 0 ? -1 : 0;
    for (int i = 0; i < clean; ++i)
        printf("%d %lld\n", ons[i].pitch, i == 0 ? 0LL : (long long) (ons[i].time - ons[i - 1].time));
    return 1;
}

static int record(const char* input, const char* output)
{
    const double deadline = seconds() + 60.0;
    if (!connectWithin(jack_port_name(midiOut), input, deadline)
        || !connectWithin(output, jack_port_name(midiIn), deadline))
    {
        fprintf(stderr, "FAIL: cannot connect to %s and %s\n", input, output);
        printPorts(stderr);
        return 1;
    }
    for (int take = 1;; ++take)
    {
        /* Two seconds hold sixteen steps at 120 BPM; the pause after them
         * lets the arpeggio start afresh with the next take. */
        playTake(2 * kRate, kRate / 2);
        if (!takeFinished())
        {
            fprintf(stderr, "FAIL: the JACK server stopped running\n");
            return 1;
        }
        const int result = recordTake();
        if (result > 0)
            return 0;
        if (seconds() > deadline)
        {
            fprintf(stderr, "FAIL: %d notes came back in take %d, %d dropped cycles\n", noteOns(ons), take,
                    holeCount + reportCount);
            return 1;
        }
        if (result == 0 && noteOns(ons) > 0)
        {
            fprintf(stderr, "FAIL: %d notes came back, not one a step:", noteOns(ons));
            for (int i = 1; i < noteOns(ons); ++i)
                fprintf(stderr, " %lld", (long long) (ons[i].time - ons[i - 1].time));
            fprintf(stderr, "\n");
            return 1;
        }
        fprintf(stderr, "take %d: %d notes, %d dropped cycles: again\n", take, noteOns(ons), holeCount + reportCount);
    }
}

/* For a failure's record: the notes and where cycles were dropped. */
static void printDisturbances(int take)
{
    for (int i = 0; i < noteCount; ++i)
        printf("take %d: %s %d at %lld\n", take, notes[i].on ? "note-on" : "note-off", notes[i].pitch,
               (long long) notes[i].time);
    for (int i = 0; i < holeCount; ++i)
        printf("take %d: cycles missed from %lld to %lld\n", take, (long long) holes[i][0], (long long) holes[i][1]);
    for (int i = 0; i < reportCount; ++i)
        printf("take %d: a dropped cycle reported at %lld\n", take, (long long) reports[i]);
}

/* Judges one take: every gap between note-ons that no dropped cycle may
 * have touched must be one step. Returns the gaps judged, kFault on a fault
 * and kNothing when nothing at all came back. */
enum
{
    kFault = -1,
    kNothing = -2
};

static int judgeTake(int take, long step)
{
    const int count = noteOns(ons);
    if (noteCount == 0 && peak == 0.0f)
        return kNothing;
    /* A host that misses the cycle with the chord, or with its end, never
     * sees it. */
    if (count == 0 && disturbed(pressedAt, pressedAt))
    {
        printf("take %d: the chord went out while a cycle was dropped\n", take);
        return 0;
    }
    const int releaseLost = disturbed(releasedAt, releasedAt);
    int judged = 0, wrong = 0, ended = 1;
    for (int i = 1; i < count; ++i)
    {
        const int64_t gap = ons[i].time - ons[i - 1].time;
        if (disturbed(ons[i - 1].time, ons[i].time))
        {
            printf("take %d: notes %d and %d, %lld frames apart, not judged: a cycle was dropped\n", take, i - 1, i,
                   (long long) gap);
            continue;
        }
        ++judged;
        if (gap < step - 1 || gap > step + 1)
        {
            printf("FAIL: take %d: notes %d and %d are %lld frames apart, not %ld\n", take, i - 1, i, (long long) gap,
                   step);
            wrong = 1;
        }
    }
    /* Every note-on ended: with no cycle dropped, one note-off each; else no
     * pitch left sounding, unless a dropped cycle may have lost its end. */
    int offs = 0;
    for (int i = 0; i < noteCount; ++i)
        offs += notes[i].on ? 0 : 1;
    if (holeCount + reportCount == 0)
        ended = offs == count;
    else if (!releaseLost)
        for (int pitch = 0; pitch < 128; ++pitch)
        {
            int last = -1;
            for (int i = 0; i < noteCount; ++i)
                if (notes[i].pitch == pitch)
                    last = i;
            if (last >= 0 && notes[last].on && !disturbed(notes[last].time, endAt))
                ended = 0;
        }
    printf("take %d: note-ons %d, note-offs %d, audio peak %g, %d gaps judged, %d dropped cycles\n", take, count, offs,
           peak, judged, holeCount + reportCount);
    if (wrong)
        printDisturbances(take);
    if (!ended)
        printf("FAIL: take %d: notes left sounding\n", take);
    if (peak <= 0.001f)
        printf("FAIL: take %d: no sound\n", take);
    /* With no cycle dropped, the whole arpeggio must have come back. */
    const int tooFew = holeCount + reportCount == 0 && judged < kMinJudged;
    if (tooFew)
        printf("FAIL: take %d: %d note-ons came back\n", take, count);
    return wrong || !ended || peak <= 0.001f || tooFew ? kFault : judged;
}

static int judge(const char* target, long step, const char* transport)
{
    const double deadline = seconds() + 60.0;
    if (transport != NULL)
    {
        const jack_transport_state_t wanted = strcmp(transport, "rolling") == 0 ? JackTransportRolling
                                                                                : JackTransportStopped;
        while (jack_transport_query(client, NULL) != wanted)
        {
            if (seconds() > deadline)
            {
                printf("FAIL: the transport is not %s\n", transport);
                return 1;
            }
            usleep(20000);
        }
    }
    char from[256], to[256];
    int connected = 1;
    snprintf(to, sizeof to, "%s:in", target);
    connected &= connectWithin(jack_port_name(midiOut), to, deadline);
    snprintf(from, sizeof from, "%s:out", target);
    connected &= connectWithin(from, jack_port_name(midiIn), deadline);
    snprintf(from, sizeof from, "%s:audio_out_1", target);
    connected &= connectWithin(from, jack_port_name(audioIn), deadline);
    if (!connected)
    {
        printf("FAIL: cannot connect to %s\n", target);
        printPorts(stdout);
        return 1;
    }
    int judged = 0;
    for (int take = 1; judged < kMinJudged; ++take)
    {
        /* Four seconds: 32 steps. */
        playTake(4 * kRate, kRate);
        if (!takeFinished())
        {
            printf("FAIL: the JACK server stopped running\n");
            return 1;
        }
        const int result = judgeTake(take, step);
        if (result == kFault)
            return 1;
        /* A host may register its ports a while before it runs. */
        if (result == kNothing)
            printf("take %d: nothing came back\n", take);
        else
            judged += result;
        if (judged < kMinJudged && seconds() > deadline)
        {
            printf("FAIL: %s\n", judged > 0 ? "fewer than eight gaps could be judged" : "no notes came back");
            return 1;
        }
    }
    printf("OK\n");
    return 0;
}

int main(int argc, char** argv)
{
    const int recording = argc == 4 && strcmp(argv[1], "--record") == 0;
    if (argc != 3 && !recording
        && !(argc == 4 && (strcmp(argv[3], "stopped") == 0 || strcmp(argv[3], "rolling") == 0)))
        return 2;
    client = jack_client_open("zelora_probe", JackNoStartServer, NULL);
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
    jack_set_xrun_callback(client, onXrun, NULL);
    if (jack_activate(client) != 0)
        return 1;
    /* The first cycle starts the frame clock. */
    const double giveUp = seconds() + 30.0;
    while (atomic_load(&clockShared) < 0 && seconds() < giveUp)
        usleep(10000);
    int status = 1;
    if (atomic_load(&clockShared) < 0)
        printf("FAIL: the JACK server runs no cycles\n");
    else
        status = recording ? record(argv[2], argv[3]) : judge(argv[1], atol(argv[2]), argc == 4 ? argv[3] : NULL);
    jack_deactivate(client);
    jack_client_close(client);
    return status;
}
