package com.common.android.host;

/**
 * What stands behind the host objects: every call the native game makes on a
 * host object arrives here with the object's class and method name
 * ("SystemFunction.rateUs") and its arguments.
 */
public interface HostBackend {
    /**
     * The answer for methods that return something, or {@link Host#UNSET}
     * to let the host object answer its own default.
     */
    Object answer(String call, Object[] args);
}
