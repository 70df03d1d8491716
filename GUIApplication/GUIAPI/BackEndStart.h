#ifndef BACKENDSTART_H
#define BACKENDSTART_H

// The program's back end as the start-up brings it up, without the screens:
// the singletons in their order (the audio and data-manager threads start
// here), then each initialised on the calling (user-interface) thread.
void startBackEnd();

#endif
