// A voice library that needs another library of ours to load: the test lays
// it out with or without that dependency beside it.

extern "C" void FaultDependencySpeak();

extern "C" __attribute__((visibility("default"))) void GOIME_stopSpeech() {}

extern "C" __attribute__((visibility("default"))) void GOIME_speechText(const char*)
{
    FaultDependencySpeak();
}
