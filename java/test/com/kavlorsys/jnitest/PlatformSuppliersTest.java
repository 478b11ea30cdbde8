package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.positioning.model.PositioningTypes.PositioningServiceState;
import com.kavlorsys.core.positioning.platform.PlatformLocationSupplier;
import com.kavlorsys.core.positioning.platform.PlatformSensorSupplier;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/** The platform suppliers as the library's wrappers find and call them. */
public class PlatformSuppliersTest {
  /** The JNI descriptor of a method, as GetMethodID is given it. */
  private static String descriptor(Method method) {
    StringBuilder text = new StringBuilder("(");
    for (Class<?> parameter : method.getParameterTypes()) text.append(typeDescriptor(parameter));
    return text.append(')').append(typeDescriptor(method.getReturnType())).toString();
  }

  private static String typeDescriptor(Class<?> type) {
    if (type == void.class)
      return "V";
    if (type == boolean.class)
      return "Z";
    if (type == int.class)
      return "I";
    return "L" + type.getName().replace('.', '/') + ";";
  }

  private static String descriptorOf(Class<?> owner, String name) {
    List<String> found = new ArrayList<>();
    for (Method method : owner.getMethods()) {
      if (method.getName().equals(name))
        found.add(descriptor(method));
    }
    assertEquals(owner.getSimpleName() + "." + name + " overloads", 1, found.size());
    return found.get(0);
  }

  @Test
  public void theWrappersFindTheirMethods() {
    assertEquals("()V", descriptorOf(PlatformLocationSupplier.class, "start"));
    assertEquals("()V", descriptorOf(PlatformLocationSupplier.class, "stop"));
    assertEquals("()Lcom/kavlorsys/core/positioning/model/PositioningTypes$PositioningServiceState;",
        descriptorOf(PlatformLocationSupplier.class, "getState"));
    assertEquals("(Ljava/util/List;)V", descriptorOf(PlatformLocationSupplier.class, "registerGeofenceEventsToGoogle"));
    assertEquals("()V", descriptorOf(PlatformSensorSupplier.class, "start"));
    assertEquals("()V", descriptorOf(PlatformSensorSupplier.class, "stop"));
    assertEquals("()Z", descriptorOf(PlatformSensorSupplier.class, "isSimulating"));
  }

  @Test
  public void serviceStateOrdinalsAreTheLibrarysValues() {
    List<String> names = new ArrayList<>();
    for (PositioningServiceState state : PositioningServiceState.values()) names.add(state.name());
    assertEquals(Arrays.asList("PositioningServiceUnknown", "PositioningServiceNotAuthorised",
                     "PositioningServiceNoBluetooth", "PositioningServiceUnsupportedHardware",
                     "PositioningServiceNotStarted", "PositioningServiceError", "PositioningServiceOK"),
        names);
  }

  @Test
  public void aHandedOverListIsKeptAsItWasHandedOver() {
    PlatformLocationSupplier supplier = new PlatformLocationSupplier();
    List<Object> events = new ArrayList<>(Arrays.asList("first", "second"));
    supplier.registerGeofenceEventsToGoogle(events);
    events.clear();
    supplier.registerGeofenceEventsToGoogle(events);
    assertEquals(2, supplier.getRegistrations().size());
    assertEquals(Arrays.asList("first", "second"), supplier.getRegistrations().get(0));
    assertTrue("an empty list is a hand-over too", supplier.getRegistrations().get(1).isEmpty());
  }
}
