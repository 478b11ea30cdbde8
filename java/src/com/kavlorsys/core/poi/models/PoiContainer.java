package com.kavlorsys.core.poi.models;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.ArrayList;
import java.util.List;

/** The answer of a point-of-interest query: its points and their groups. */
public class PoiContainer {
    private final CppSharedPtr cppSharedPtr;

    public PoiContainer(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public CppSharedPtr getCppSharedPtr() {
        return cppSharedPtr;
    }

    public List<Poi> getPois() {
        return poisOf(getPoiList0(cppSharedPtr));
    }

    public List<PoiGroup> getGroups() {
        List<PoiGroup> groups = new ArrayList<>();
        List<CppSharedPtr> handles = getPoiGroupList0(cppSharedPtr);
        if (handles != null) {
            for (CppSharedPtr handle : handles) {
                groups.add(new PoiGroup(handle));
            }
        }
        return groups;
    }

    public static PoiContainer fromGroup(PoiGroup group) {
        return new PoiContainer(createPoiContainerFromPoiGroup0(group.getCppSharedPtr()));
    }

    public static PoiContainer fromPoi(Poi poi) {
        return new PoiContainer(createPoiContainerFromPoi0(poi.getCppSharedPtr()));
    }

    static List<Poi> poisOf(List<CppSharedPtr> handles) {
        List<Poi> pois = new ArrayList<>();
        if (handles != null) {
            for (CppSharedPtr handle : handles) {
                pois.add(new Poi(handle));
            }
        }
        return pois;
    }

    public static native ArrayList<CppSharedPtr> getPoiList0(CppSharedPtr container);

    public static native ArrayList<CppSharedPtr> getPoiGroupList0(CppSharedPtr container);

    public static native CppSharedPtr createPoiContainerFromPoiGroup0(CppSharedPtr group);

    public static native CppSharedPtr createPoiContainerFromPoi0(CppSharedPtr poi);
}
