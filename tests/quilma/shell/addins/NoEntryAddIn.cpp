// A library registered as an add-in's server that exports no DllGetClassObject.
extern "C" __attribute__((visibility("default"))) int QlmNoEntryAddInMarker()
{
    return 1;
}
